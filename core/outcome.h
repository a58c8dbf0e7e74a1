// What a command came to, told to its caller (a front end that runs the commands, such as
// kavrel-batch), so that nobody has to read it off a button or a message box.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kavrel::core {

struct Outcome {
    enum class Kind {
        Done,       // the command did its work
        Cancelled,  // the person chose not to (no file chosen, Cancel)
        Refused,    // the command could not start (no data loaded, nothing to output)
        Failed,     // it started and failed (a file that cannot be read or written, memory)
    };
    Kind kind = Kind::Done;
    std::string why;  // for all but Done: what went wrong, in a few words
    // What the command found that its windows do not tell, one line each without a line
    // end, for a front end without windows to tell (Open: a file that does not bear its
    // description out).
    std::vector<std::string> notes;

    static Outcome done() { return {}; }
    static Outcome cancelled(std::string why) { return of(Kind::Cancelled, std::move(why)); }
    static Outcome refused(std::string why) { return of(Kind::Refused, std::move(why)); }
    static Outcome failed(std::string why) { return of(Kind::Failed, std::move(why)); }
    bool ok() const { return kind == Kind::Done; }

  private:
    static Outcome of(Kind kind, std::string why) {
        Outcome outcome;
        outcome.kind = kind;
        outcome.why = std::move(why);
        return outcome;
    }
};

}  // namespace kavrel::core
