#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/display/Geometry.h"

namespace rt {

class DisplayObject;

// The image-to-photo-album saver: draws a region of a node into a picture and keeps it.
class PhotoAlbum {
  public:
    virtual ~PhotoAlbum() = default;
    // `region` in node coordinates, one pixel per unit, the node's own transform left out.
    // Returns the file written, empty when nothing could be stored.
    virtual std::filesystem::path save(const DisplayObject& node, const Rect& region,
                                       const std::string& fileName) = 0;
};

// JPEG files in one folder; an earlier picture is never overwritten, the next one gets a
// numbered name ("Name-2.jpg", "Name-3.jpg", ...).
class FolderPhotoAlbum : public PhotoAlbum {
  public:
    explicit FolderPhotoAlbum(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path save(const DisplayObject& node, const Rect& region,
                               const std::string& fileName) override;
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

// The user's pictures folder: XDG_PICTURES_DIR of the user-dirs file, else ~/Pictures.
std::filesystem::path userPicturesDir();

}  // namespace rt
