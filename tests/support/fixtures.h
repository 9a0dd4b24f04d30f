#pragma once
// Small fixtures shared by the tests: a temporary folder that removes itself and a way to lay
// out a tiny application folder.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/raster.h"

namespace km::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// Writes a feature image of w x h filled with one straight-alpha pixel.
void writeSolidMmp(const std::string& path, int w, int h, Pixel straight);

// A generator that yields the given values in turn, then repeats the last one.
class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(std::vector<double> values) : v_(std::move(values)) {}
    double next() override { return v_[std::min(i_++, v_.size() - 1)]; }
    std::size_t calls() const { return i_; }

  private:
    std::vector<double> v_;
    std::size_t i_ = 0;
};

// Creates every library and data folder below root (empty).
void makeAppFolders(const std::string& root);

// Runs work in a child process whose address space may grow by at most extraBytes, and says
// whether work returned true there. An allocation beyond the cap fails (std::bad_alloc ends
// the child), so a reader that allocates what a crafted header claims shows up as false.
// Builds with AddressSanitizer reserve huge address ranges of their own, so there work runs
// without the cap.
bool succeedsWithinMemory(std::size_t extraBytes, const std::function<bool()>& work);

} // namespace km::test
