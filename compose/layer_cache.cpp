/*
 * Keeps decoded feature files and their stretched rectangles in one least-recently-used list, with
 * index_ mapping each key to its list node so that a lookup both finds and promotes an entry in
 * constant time. image() is the only place a file's stamp is checked. Stretched parts carry no
 * stamp of their own; image() drops them by path whenever it finds the file changed or unreadable,
 * so blend() should be given an image that image() has just returned. Every insert adds to bytes_
 * and then evicts from the tail until the budget holds.
 */
#include "compose/layer_cache.h"

#include <algorithm>
#include <functional>

#include "compose/feature_image.h"
#include "platform/blend.h"

namespace km {

namespace {

// A stretched picture larger than this (extreme size adjustments) is drawn without keeping it.
constexpr std::int64_t kMaxPartPixels = std::int64_t(1) << 21;

} // namespace

// Folds the six geometry integers into the path's hash, multiplying by 1000003 and xoring at each
// step, so the same file at two sizes lands in different buckets.
std::size_t LayerCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.path);
    for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.width, k.height})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

LayerCache::LayerCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

LayerCache::List::iterator LayerCache::find(const Key& key) {
    const auto found = index_.find(key);
    if (found == index_.end())
        return lru_.end();
    // splice relinks the node without copying it, so the iterator stored in index_ stays valid.
    lru_.splice(lru_.begin(), lru_, found->second); // now the most recently used
    return found->second;
}

void LayerCache::insert(Entry e) {
    bytes_ += e.bytes;
    lru_.push_front(std::move(e));
    index_[lru_.front().key] = lru_.begin();
    // An entry larger than the whole budget is evicted as well, which leaves the caller's shared
    // pointer as its only holder.
    while (bytes_ > budget_ && !lru_.empty())
        erase(std::prev(lru_.end()));
}

void LayerCache::erase(List::iterator it) {
    bytes_ -= it->bytes;
    // The key is read from the node before the node is destroyed.
    index_.erase(it->key);
    lru_.erase(it);
}

void LayerCache::dropParts(const std::string& path) {
    for (auto it = lru_.begin(); it != lru_.end();) {
        // Taken before erase, because erase invalidates it.
        const auto next = std::next(it);
        if (it->part && it->key.path == path)
            erase(it);
        it = next;
    }
}

Result<std::shared_ptr<const CachedImage>> LayerCache::image(const std::string& path) {
    const Key key{path, {}, 0, 0};
    auto it = find(key);
    if (it != lru_.end()) {
        const std::optional<FileStamp> now = fileStamp(featureFilePath(path));
        // Example: a file modified at 10 s and read at 12 s is not settled (10 + 3 = 13 > 12), so
        // its next use reads it again; a read at 14 s or later counts as settled.
        const bool settled = it->stamp.modifiedNs + kSettleNs <= it->readAtNs;
        if (now && *now == it->stamp && settled)
            return it->image;
    }
    ++counts_.fileReads;
    // Taken before reading: a write after this moment gives the file a later stamp.
    const std::int64_t readAt = fileClockNowNs();
    Result<FeatureFile> file = readFeatureFile(path, true);
    // A failed read forgets the file and all its parts, so no stale picture outlives a file that
    // vanished or became unreadable.
    if (!file) {
        if (it != lru_.end())
            erase(it);
        dropParts(path);
        return Error{file.error()};
    }
    auto img = std::make_shared<const CachedImage>(
        CachedImage{path, SpannedRaster{std::move(file->pixels), std::move(file->spans)}});
    // Read again but unchanged (a file still settling): its stretched pictures stay good.
    if (it != lru_.end() && it->image->picture.pixels == img->picture.pixels) {
        // With equal pixels the old object is reused and dropParts is skipped, so earlier
        // stretches are still served.
        img = it->image;
    } else {
        dropParts(path);
    }
    if (it != lru_.end())
        erase(it);
    // The fresh stamp and readAt replace the old ones in either case, so a file that is still
    // settling is judged against its newest read.
    insert({key, img, nullptr, file->stamp, readAt, img->picture.bytes()});
    return img;
}

std::shared_ptr<const SpannedRaster> LayerCache::part(const CachedImage& image, Rect src, int w,
                                                      int h) {
    const Key key{image.path, src, w, h};
    // A hit needs the path, the source rectangle and the size all to be equal.
    if (auto it = find(key); it != lru_.end())
        return it->part;
    ++counts_.stretches;
    auto p =
        std::make_shared<const SpannedRaster>(SpannedRaster::stretched(image.picture, src, w, h));
    insert({key, nullptr, p, {}, 0, p->bytes()});
    return p;
}

void LayerCache::blend(Raster& dst, Rect dstRect, const CachedImage& image, Rect srcRect) {
    const Raster& px = image.picture.pixels;
    if (!blendDraws(dstRect, px, srcRect))
        return;
    // The sums are taken in 64 bits so that a large x plus a large width cannot overflow int.
    const std::int64_t right = std::int64_t(dstRect.x) + dstRect.w;
    const std::int64_t bottom = std::int64_t(dstRect.y) + dstRect.h;
    if (right <= 0 || bottom <= 0 || dstRect.x >= dst.width() || dstRect.y >= dst.height())
        return; // wholly outside the destination
    // An unscaled draw of the whole picture uses the file's own spans and stores no part.
    if (srcRect == px.rect() && dstRect.w == px.width() && dstRect.h == px.height()) {
        blendSpanned(dst, dstRect.x, dstRect.y, image.picture);
        return;
    }
    // Above 2^21 pixels (for example 2048 x 1024) the stretch is blended directly on every call
    // instead of being kept.
    if (std::int64_t(dstRect.w) * dstRect.h > kMaxPartPixels) {
        alphaBlend(dst, dstRect, px, srcRect);
        return;
    }
    blendSpanned(dst, dstRect.x, dstRect.y, *part(image, srcRect, dstRect.w, dstRect.h));
}

LayerCache::Stats LayerCache::stats() const {
    // counts_ holds only the two counters; the size figures are read live.
    Stats s = counts_;
    s.bytes = bytes_;
    s.entries = lru_.size();
    return s;
}

void LayerCache::clear() {
    // The read and stretch counters are left as they are.
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

} // namespace km
