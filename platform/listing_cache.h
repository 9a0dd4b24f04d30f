#pragma once
// Folder listings kept between calls: a folder is listed again only when its stamp (inode,
// modification and change times) differs from the one it had when it was listed, which adding,
// removing or renaming a file in it always changes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_io.h"

namespace km {

class ListingCache {
  public:
    // A listing made this shortly after the folder's last change may miss a change made within
    // the same tick of the file system's clock: the folder is listed again at the next call
    // until its modification time is this much older than the listing.
    static constexpr std::int64_t kSettleNs = 3'000'000'000;

    // listFiles(folder): every file name, in listing order.
    const std::vector<std::string>& list(const std::string& folder);

    std::size_t listings() const { return listings_; } // folders actually read so far

  private:
    struct Entry {
        FileStamp stamp;
        std::int64_t listedAtNs = 0;
        std::vector<std::string> names;
    };
    std::unordered_map<std::string, Entry> folders_;
    std::size_t listings_ = 0;
};

} // namespace km
