// Where the engine describes a run's values, member by member, in the one layout every
// front end shows them in (the JSON's keys, the Python dicts', the R lists'): each front
// end fills in how a member is held, the engine says which members there are. The caller
// keeps the sink; members come in order, objects opened and closed in pairs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavrel::engine {

class ValueSink {
  public:
    virtual ~ValueSink() = default;
    // An object as the next member (key null: the outermost), until close().
    virtual void open(const char* key) = 0;
    virtual void close() = 0;
    // A real number; a NaN or an infinity stands for a value that is undefined.
    virtual void number(const char* key, double value) = 0;
    virtual void integer(const char* key, std::int64_t value) = 0;
    virtual void natural(const char* key, std::uint64_t value) = 0;
    virtual void boolean(const char* key, bool value) = 0;
    virtual void text(const char* key, const std::string& value) = 0;
    virtual void numbers(const char* key, const std::vector<double>& values) = 0;
};

}  // namespace kavrel::engine
