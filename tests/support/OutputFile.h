#pragma once
// A temporary file for code that prints to a FILE*, read back by the test: from a mark taken
// before a command, or the whole of it. Closed when the object goes.
#include <cstdio>
#include <string>

namespace lumo::test {

class OutputFile {
public:
  OutputFile() : file_(std::tmpfile()) {}
  ~OutputFile() { std::fclose(file_); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* Get() const { return file_; }
  // Where the next print lands.
  long Mark() const
  {
    std::fflush(file_);
    return std::ftell(file_);
  }

  // What was printed from `mark` on.
  std::string Since(long mark) const
  {
    std::fflush(file_);
    std::fseek(file_, mark, SEEK_SET);
    std::string text;
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
      text += static_cast<char>(c);
    }
    return text;
  }
  std::string All() const { return Since(0); }

private:
  std::FILE* file_;
};

}  // namespace lumo::test
