// A JSON text written member by member as an indented dump lays it out (two spaces a
// level), in pieces of about a megabyte, so that a run's millions of entries never stand
// in memory twice.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "core/parallel.h"
#include "core/pipeline.h"
#include "platform/entry_store.h"

namespace kavrel::batch {

// A number as JSON holds it: its shortest exact form, null for one JSON cannot hold.
std::string jsonNumber(double value);
// The same, written at `to`, which has room for kJsonNumberRoom characters; returns the end
// of what it wrote.
inline constexpr std::size_t kJsonNumberRoom = core::kShortestFormRoom;
char* putJsonNumber(char* to, double value);
// Appends a string as JSON writes it (bytes that are no UTF-8 become U+FFFD), after `before`.
void appendQuoted(std::string& out, std::string_view before, std::string_view text);

// Writes the members of JSON objects one by one, the way an indented dump lays them out.
// The text goes out in pieces of about a megabyte.
class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void open(const char* key = nullptr) {
        member(key);
        pending_ += '{';
        firsts_.push_back(true);
    }
    void close() {
        firsts_.pop_back();
        pending_.append(1, '\n').append(indent()).append(1, '}');
    }
    void text(const char* key, const std::string& value) {
        member(key);
        appendQuoted(pending_, {}, value);
    }
    void number(const char* key, std::int64_t value) {
        member(key);
        pending_ += std::to_string(value);
    }
    void number(const char* key, std::uint64_t value) {
        member(key);
        pending_ += std::to_string(value);
    }
    // A JSON number exact to the last digit: the shortest text that reads back as the
    // same double (null for a value JSON cannot hold).
    void number(const char* key, double value) {
        member(key);
        pending_ += jsonNumber(value);
    }
    void numbers(const char* key, const std::vector<double>& values) {
        array(key, values, [&](const std::string& before, double value) {
            pending_.append(before).append(jsonNumber(value));
        });
    }
    void boolean(const char* key, bool value) {
        member(key);
        pending_ += value ? "true" : "false";
    }
    // An entry list's entries as JSON strings, one a line, quoted on all cores.
    void list(const char* key, const platform::EntryStore& entries) {
        lineRuns(key, entries.size(),
                 [&](std::size_t from, std::size_t to, const auto& lead, std::string& text) {
                     platform::EntryStore::const_iterator entry(entries, from);
                     for (std::size_t k = from; k < to; ++k, ++entry)
                         appendQuoted(text, lead(k), *entry);
                 });
    }
    // An array of `count` elements, each on a line of its own (one-line objects: arrays of
    // millions of pairs stay readable and small): run(from, to, lead, text) appends the
    // elements from..to-1 to `text`, each after lead(k), its line feed and indentation,
    // and must only read what it is given. The runs are made on all cores, a group of
    // them at a time; while the groups go out on a thread of their own, in order, the next
    // ones are made.
    template <typename Run>
    void lineRuns(const char* key, std::size_t count, Run&& run) {
        member(key);
        if (count == 0) {
            pending_ += "[]";
            return;
        }
        pending_ += '[';
        flush();
        const std::string first = "\n" + indent() + "  ";
        const std::string next = "," + first;
        auto lead = [&](std::size_t k) -> const std::string& { return k == 0 ? first : next; };
        constexpr std::size_t kLinesPerRun = 1 << 11, kRunsPerGroup = 32, kGroupsAhead = 4;
        constexpr std::size_t kLinesPerGroup = kLinesPerRun * kRunsPerGroup;
        struct Group {
            std::vector<std::string> runs = std::vector<std::string>(kRunsPerGroup);
            std::size_t used = 0;
        };
        std::array<Group, kGroupsAhead> groups;
        core::pipeline(
            (count + kLinesPerGroup - 1) / kLinesPerGroup, kGroupsAhead,
            [&](std::size_t g, std::size_t slot) {
                const std::size_t start = g * kLinesPerGroup;
                const std::size_t lines = std::min(count - start, kLinesPerGroup);
                Group& group = groups[slot];
                group.used = (lines + kLinesPerRun - 1) / kLinesPerRun;
                core::forRowParts(
                    group.used, group.used, [&](std::size_t r, std::size_t, std::size_t) {
                        std::string& text = group.runs[r];
                        text.clear();
                        const std::size_t from = start + r * kLinesPerRun;
                        run(from, std::min(from + kLinesPerRun, start + lines), lead, text);
                    });
            },
            [&](std::size_t, std::size_t slot) {
                const Group& group = groups[slot];
                for (std::size_t r = 0; r < group.used; ++r)
                    out_.write(group.runs[r].data(),
                               static_cast<std::streamsize>(group.runs[r].size()));
            });
        pending_.append(1, '\n').append(indent()).append(1, ']');
    }

    void flush() {
        out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        pending_.clear();
    }
    // What is held, and the line feed that ends the text.
    void endLine() {
        pending_ += '\n';
        flush();
    }

  private:
    static constexpr std::size_t kPiece = 1 << 20;

    // An array, one element a line: put(before, element) appends each element after its
    // separator, a line feed and the indentation.
    template <typename Elements, typename Put>
    void array(const char* key, const Elements& elements, Put&& put) {
        member(key);
        if (elements.empty()) {
            pending_ += "[]";
            return;
        }
        pending_ += '[';
        const std::string first = "\n" + indent() + "  ";
        const std::string next = "," + first;
        bool firstElement = true;
        for (const auto& element : elements) {
            put(firstElement ? first : next, element);
            firstElement = false;
            if (pending_.size() >= kPiece)
                flush();
        }
        pending_.append(1, '\n').append(indent()).append(1, ']');
    }

    void member(const char* key) {
        if (firsts_.empty())
            return;  // the outermost object
        pending_.append(firsts_.back() ? "\n" : ",\n").append(indent());
        firsts_.back() = false;
        if (key) {
            appendQuoted(pending_, {}, key);
            pending_ += ": ";
        }
    }
    std::string indent() const { return std::string(2 * firsts_.size(), ' '); }

    std::ostream& out_;
    std::string pending_;
    std::vector<bool> firsts_;  // per open object: no member written yet
};

}  // namespace kavrel::batch
