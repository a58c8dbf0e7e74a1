// Where kavrel-batch reads its data from: a regular file as named, or standard input
// ("-"), kept once in a temporary file, since the program reads its data file more than
// once (the preview, the reader, the matrix viewer). A copy a run killed outright left
// behind is removed by the next run that reads standard input.
#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace kavrel::batch {

// What the data are called in what a run writes (a picture's title, the LaTeX tables'
// header): the file's name as given, or "standard input" for "-", never its copy's.
std::string dataName(const std::string& name);

class DataSource {
  public:
    // The source named on the command line; `input` is read for "-".
    DataSource(const std::string& name, std::istream& input);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    // The path the program opens, or nothing when the source is refused; then why.
    const std::optional<std::filesystem::path>& path() const { return path_; }
    const std::string& refusal() const { return refusal_; }

  private:
    std::optional<std::filesystem::path> path_;
    std::filesystem::path kept_;  // the temporary copy of standard input, if any
    int lock_ = -1;               // holds the copy's lock while the run lasts
    std::string refusal_;
};

}  // namespace kavrel::batch
