#include "platform/listing_cache.h"

#include "platform/dirlist.h"

namespace km {

const std::vector<std::string>& ListingCache::list(const std::string& folder) {
    const std::optional<FileStamp> now = folderStamp(folder);
    auto it = folders_.find(folder);
    if (it != folders_.end() && now && *now == it->second.stamp) {
        if (it->second.stamp.modifiedNs + kSettleNs <= it->second.listedAtNs)
            return it->second.names;
    }
    ++listings_;
    Entry e;
    // The stamp and the time are taken before listing: a change during the listing gives the
    // folder a later stamp.
    e.stamp = now.value_or(FileStamp{});
    e.listedAtNs = now ? fileClockNowNs() : 0; // a missing folder is looked at every time
    e.names = listFiles(folder);
    return folders_.insert_or_assign(folder, std::move(e)).first->second.names;
}

} // namespace km
