/*
 * Turns a small display tree into an image, a JPEG file and a PDF, and checks both the pixels and
 * what is left on disk. The tests share one picture and one region, so the same red and blue
 * halves are expected wherever pixels are read. Those that write files work in a temporary folder
 * and remove it at the end. The fault rule for file calls is set through a static function, so a
 * test that sets one has to clear it before it ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "runtime/media/JpegCodec.h"
#include "runtime/sdk/PhotoAlbum.h"
#include "runtime/sdk/PrintService.h"
#include "runtime/sdk/RegionPicture.h"
#include "runtime/storage/FileCalls.h"
#include "tests/runtime/RuntimeWorld.h"

namespace {

// Stream buffer iterators take the raw bytes without skipping whitespace. A file that cannot be
// opened gives an empty vector, which the callers' later checks catch.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 200 x 100 picture centred on its origin: red left half, blue right half, and a green
// square far outside the region that must not show.
std::shared_ptr<rt::Container> picture() {
    auto c = std::make_shared<rt::Container>();
    c->addChild(std::make_shared<rt::Graphic>(rt::Rect{-100, -50, 100, 100}, 0xFF0000, 1));
    c->addChild(std::make_shared<rt::Graphic>(rt::Rect{0, -50, 100, 100}, 0x0000FF, 1));
    c->addChild(std::make_shared<rt::Graphic>(rt::Rect{500, 500, 50, 50}, 0x00FF00, 1));
    c->setPosition(321, 123);  // the node's own place is no part of its picture
    c->setScaleX(3);
    return c;
}

// In the picture's own coordinates: it spans exactly the red and blue halves, with the origin in
// the middle.
const rt::Rect kRegion{-100, -50, 200, 100};

TEST(RegionPicture, DrawsOnlyTheRegionAroundTheOrigin) {
    const rt::Image img = rt::drawRegion(*picture(), kRegion, 2, 2);
    ASSERT_EQ(img.width(), 400);
    ASSERT_EQ(img.height(), 200);
    // At scale 2, column 10 is x = 10 / 2 - 100 = -95, in the red half, and column 390 is x = 95,
    // in the blue. Row 100 is y = 0.
    EXPECT_EQ(img.rgba(10, 100), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(img.rgba(390, 100), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_THROW(rt::drawRegion(*picture(), {0, 0, 0, 10}), std::invalid_argument);
}

TEST(PhotoAlbum, SavesAJpegOfTheRegionAndNeverOverwrites) {
    // The inner folder is not created here, so the album has to make it.
    const auto dir = testsupport::freshTempDir("album") / "album";
    rt::FolderPhotoAlbum album(dir);
    const auto first = album.save(*picture(), kRegion, "Room.jpg");
    const auto second = album.save(*picture(), kRegion, "Room.jpg");
    const auto third = album.save(*picture(), kRegion, "Room.jpg");
    EXPECT_EQ(first, dir / "Room.jpg");
    EXPECT_EQ(second, dir / "Room-2.jpg");
    EXPECT_EQ(third, dir / "Room-3.jpg");
    const auto bytes = readBytes(first);
    auto img = rt::JpegCodec::decode(bytes, {});
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 200);
    EXPECT_EQ(img->height(), 100);
    // JPEG is lossy, so the colours are only compared with a threshold, at points 80 pixels away
    // from the red and blue border.
    EXPECT_GT(img->rgba(20, 50)[0], 200);
    EXPECT_GT(img->rgba(180, 50)[2], 200);
    // A name that would leave the folder is refused.
    EXPECT_TRUE(album.save(*picture(), kRegion, "../Room.jpg").empty());
    std::filesystem::remove_all(dir.parent_path());
}

// A save killed while the picture is written must not leave a torn picture under its name,
// and a failed one leaves nothing, not even a temporary.
TEST(PhotoAlbum, APictureGetsItsNameOnlyOnceItIsWhole) {
    const auto dir = testsupport::freshTempDir("album-whole") / "album";
    rt::FolderPhotoAlbum album(dir);
    int writes = 0;
    bool namedEarly = false;
    // Returning 0 lets the call go through, so this rule only watches. It holds references to
    // locals and must be replaced before they go out of scope.
    rt::FileCalls::setFaultRule([&](rt::FileCalls::Call c, long) {
        if (c == rt::FileCalls::Call::Write) {
            ++writes;
            namedEarly |= std::filesystem::exists(dir / "Room.jpg");
        }
        return 0;
    });
    EXPECT_EQ(album.save(*picture(), kRegion, "Room.jpg"), dir / "Room.jpg");
    // Without a reported write the check for an early name would pass without testing anything.
    EXPECT_GT(writes, 0);
    EXPECT_FALSE(namedEarly);

    rt::FileCalls::setFaultRule(
        [](rt::FileCalls::Call c, long) { return c == rt::FileCalls::Call::Write ? ENOSPC : 0; });
    EXPECT_TRUE(album.save(*picture(), kRegion, "Room.jpg").empty());
    rt::FileCalls::setFaultRule(nullptr);
    // Only the first Room.jpg remains: the failed save left neither a Room-2.jpg nor a temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    std::filesystem::remove_all(dir.parent_path());
}

TEST(PrintService, WritesTheJobToTheConfiguredPdf) {
    const auto dir = testsupport::freshTempDir("pictures");
    const auto pdf = dir / "job.pdf";
    rt::DesktopPrintService service([&] { return pdf.string(); }, false);
    auto job = service.newJob();
    ASSERT_TRUE(job->start());
    EXPECT_GT(job->pageWidth(), job->pageHeight());
    job->addPage(*picture(), kRegion, true);
    job->send();
    const auto bytes = readBytes(pdf);
    ASSERT_GT(bytes.size(), 100u);
    // The size check above also keeps this five-byte range inside the vector.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
    EXPECT_FALSE(std::filesystem::exists(pdf.string() + ".part"));
    std::filesystem::remove_all(dir);
}

TEST(PrintService, NoPrinterAndNoFileMeansNoJobAndAFailedWriteThrows) {
    rt::DesktopPrintService none([] { return std::string(); }, false);
    EXPECT_FALSE(none.newJob()->start());
    rt::DesktopPrintService bad([] { return std::string("/nonexistent-dir/x/job.pdf"); }, false);
    auto job = bad.newJob();
    // The throw may come from any of the three calls. A start that merely returned false would
    // throw nothing and fail the test.
    EXPECT_THROW(
        {
            if (job->start()) {
                job->addPage(*picture(), kRegion, true);
                job->send();
            }
        },
        std::exception);
}

}  // namespace
