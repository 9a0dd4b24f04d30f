#pragma once
// Feature images kept in memory between recompositions: each file read once, premultiplied,
// and stretched once to every size a blend draws it at, with each row's non-transparent span.
// Every use checks the file on disk first (its stamp: device, inode, size, times), so a file
// that changed is read again; memory is bounded, the least recently used pictures go first.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/file_io.h"
#include "platform/result.h"
#include "platform/spanned_raster.h"

namespace km {

// A feature image as read: premultiplied, top-left origin, with its row spans.
struct CachedImage {
    std::string path; // as the layer names it (trailing blanks included)
    SpannedRaster picture;
    int width() const { return picture.pixels.width(); }
    int height() const { return picture.pixels.height(); }
};

class LayerCache {
  public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t(64) << 20;
    // A file modified this shortly before it was read may change again within the same tick of
    // the file system's clock without changing its stamp: it is read again at its next use
    // until its modification time is this much older than the read.
    static constexpr std::int64_t kSettleNs = 3'000'000'000;

    explicit LayerCache(std::size_t budgetBytes = kDefaultBudgetBytes);
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;
    LayerCache(LayerCache&&) = default; // list iterators stay valid when a list moves
    LayerCache& operator=(LayerCache&&) = default;

    // The file's picture: from memory when the file is unchanged since it was read, else read
    // (errors as readFeatureImageStraight gives them).
    Result<std::shared_ptr<const CachedImage>> image(const std::string& path);

    // blendStraight(dst, dstRect, <the file's straight picture>, srcRect), pixel for pixel, with
    // the stretched picture kept for the next blend of the same rectangle at the same size.
    void blend(Raster& dst, Rect dstRect, const CachedImage& image, Rect srcRect);

    struct Stats {
        std::size_t fileReads = 0; // files read (a failed read counts too)
        std::size_t stretches = 0; // stretched or cut pictures made
        std::size_t bytes = 0;     // held now
        std::size_t entries = 0;   // pictures held now
    };
    Stats stats() const;
    void clear();

  private:
    // One picture: a file as read (src empty, width and height 0) or a rectangle of it at a size.
    struct Key {
        std::string path;
        Rect src;
        int width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const CachedImage> image;  // a file as read
        std::shared_ptr<const SpannedRaster> part; // a rectangle at a size
        FileStamp stamp;
        std::int64_t readAtNs = 0;
        std::size_t bytes = 0;
    };
    using List = std::list<Entry>;

    List::iterator find(const Key& key);
    void insert(Entry e);
    void erase(List::iterator it);
    void dropParts(const std::string& path);
    std::shared_ptr<const SpannedRaster> part(const CachedImage& image, Rect src, int w, int h);

    std::size_t budget_;
    List lru_; // most recently used first
    std::unordered_map<Key, List::iterator, KeyHash> index_;
    std::size_t bytes_ = 0;
    Stats counts_;
};

} // namespace km
