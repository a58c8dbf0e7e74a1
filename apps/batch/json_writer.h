// A JSON text written member by member as an indented dump lays it out (two spaces a
// level), in pieces of about a megabyte, so that a run's millions of entries never stand
// in memory twice.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/parallel.h"
#include "platform/entry_store.h"

namespace kavrel::batch {

// A number as JSON holds it: its shortest exact form, null for one JSON cannot hold.
std::string jsonNumber(double value);
// The same, appended to a text.
void appendJsonNumber(std::string& out, double value);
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
    void list(const char* key, const platform::EntryStore& entries) {
        array(key, entries, [&](const std::string& before, std::string_view entry) {
            appendQuoted(pending_, before, entry);
        });
    }
    // An array of `count` elements, each written whole by put(k, out) on a line of its own
    // (one-line objects: arrays of millions of pairs stay readable and small). The lines
    // are made on all cores, a group of parts at a time, and written in order; put must
    // only read what it is given.
    template <typename Put>
    void lines(const char* key, std::size_t count, Put&& put) {
        member(key);
        if (count == 0) {
            pending_ += "[]";
            return;
        }
        pending_ += '[';
        const std::string first = "\n" + indent() + "  ";
        const std::string next = "," + first;
        constexpr std::size_t kLinesPerPart = 1 << 13, kPartsPerGroup = 32;
        std::vector<std::string> parts(kPartsPerGroup);
        for (std::size_t group = 0; group < count; group += kLinesPerPart * kPartsPerGroup) {
            const std::size_t lines = std::min(count - group, kLinesPerPart * kPartsPerGroup);
            const std::size_t used = (lines + kLinesPerPart - 1) / kLinesPerPart;
            core::forRowParts(used, used, [&](std::size_t part, std::size_t, std::size_t) {
                std::string& text = parts[part];
                text.clear();
                const std::size_t from = group + part * kLinesPerPart;
                const std::size_t to = std::min(from + kLinesPerPart, group + lines);
                for (std::size_t k = from; k < to; ++k) {
                    text.append(k == 0 ? first : next);
                    put(k, text);
                }
            });
            // Each part goes out as it is, not copied into the pending text.
            flush();
            for (std::size_t part = 0; part < used; ++part)
                out_.write(parts[part].data(), static_cast<std::streamsize>(parts[part].size()));
        }
        pending_.append(1, '\n').append(indent()).append(1, ']');
    }
    void flush() {
        out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        pending_.clear();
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
