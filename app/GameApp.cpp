#include "app/GameApp.h"

#include <malloc.h>

#include <iostream>

#include "game/Ambience.h"
#include "game/GameRoot.h"
#include "game/SceneClasses.h"
#include "localization/LocORBIVANTA.h"
#include "promo/OrbiVanta.h"
#include "promo/extension/Orbivanta.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/backend/sdl/SdlBackend.h"
#include "runtime/display/Stage.h"
#include "runtime/library/Library.h"
#include "runtime/library/ReachableDrawings.h"
#include "runtime/render/Renderer.h"
#include "runtime/sdk/DeviceIdentityExtension.h"
#include "runtime/sdk/PhotoAlbum.h"
#include "runtime/sdk/PrintService.h"
#include "runtime/storage/DataFolderLock.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/text/TextLayout.h"
#include "runtime/util/DebugLog.h"
#include "shell/AdMobAsV3.h"
#include "shell/ParentalGate.h"
#include "shell/PrivacyPolicy.h"

namespace app {
namespace {
constexpr int kFrameRate = 30;
constexpr double kStageWidth = 1280, kStageHeight = 768;
constexpr int kOwnMappingBytes = 256 * 1024;
}  // namespace

// One running copy saves into a data folder; a second one says so and runs without saving.
std::unique_ptr<rt::StoragePaths> GameApp::openDataFolder(const Options& o) {
    std::string why;
    try {
        folderLock_ = rt::DataFolderLock::tryAcquire(o.dataDir);
        if (!folderLock_) why = "another copy of the game is using " + o.dataDir.string();
    } catch (const std::exception& e) {
        // A full or failing disk, or a folder it may not write: the game still plays.
        why = e.what();
    }
    if (!folderLock_) {
        const std::string note = why + "; this one runs without saving" +
                                 (o.freshData ? " and leaves the folder as it is" : "");
        rt::trace(note);
        std::cerr << "nestorine: " << note << "\n";
        return std::make_unique<rt::StoragePaths>(o.dataDir, rt::StoragePaths::Access::ReadOnly);
    }
    auto paths = std::make_unique<rt::StoragePaths>(o.dataDir, rt::StoragePaths::Access::Exclusive);
    if (o.freshData) paths->clearAll();
    return paths;
}

GameApp::GameApp(const Options& o, game::Components components)
    : fontsAhead_([] { rt::TextLayout::loadFonts(); }),
      loop_(kFrameRate),
      components_(std::move(components)) {
    // The font configuration is read and the text libraries set up beside the scene data;
    // the first text waits for it.
    // Rasters are large and come and go with screens: a fixed threshold keeps them mapped
    // on their own, so a freed one goes back to the system instead of staying in the heap
    // (the default threshold rises with the first freed raster).
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    paths_ = openDataFolder(o);
    library_ = std::make_unique<rt::Library>(o.assetsDir);
    library_->loadSymbols();
    const rt::BackendSetup setup{
        loop_, [lib = library_.get()](const std::string& n) { return lib->soundPath(n); },
        kStageWidth, kStageHeight};
    if (o.headless) {
        auto h = std::make_unique<rt::HeadlessBackend>(setup, o.scale);
        headless_ = h.get();
        if (o.present) h->setPresenting(true);
        backend_ = std::move(h);
    } else {
        backend_ = rt::makeSdlBackend(setup);
    }
    settings_ = rt::Settings::load(o.assetsDir / "settings.json", o.settingsFile);
    if (o.headless && settings_.get("randomSeed").empty()) settings_.set("randomSeed", "12345");
    rt::DeviceInfo device;
    const std::string lang = o.lang.empty() ? backend_->preferredLanguage() : o.lang;
    if (!lang.empty()) device.languageCode = lang;
    if (!o.manufacturer.empty()) device.manufacturer = o.manufacturer;
    device.mainContentFile = settings_.get("app.mainContentFile", device.mainContentFile);
    // A headless run never reaches the system's printers.
    printing_ = std::make_unique<rt::DesktopPrintService>(
        [this] { return settings_.get("print.pdfFile"); }, !o.headless);
    photoAlbum_ = std::make_unique<rt::FolderPhotoAlbum>(
        o.dataDirIsDefault ? rt::userPicturesDir() : o.dataDir / "pictures");
    platform_.reset(new rt::Platform{loop_, *library_, backend_->sound(), app_, backend_->links(),
                                     *paths_, settings_, extensions_, device, printing_.get(),
                                     photoAlbum_.get()});
    extensions_.install(promo::extension::Orbivanta::EXT_CONTEXT_ID, [paths = paths_.get()] {
        return std::make_shared<rt::DeviceIdentityExtension>(*paths);
    });
    game::registerSceneClasses(*library_, *platform_, components_);
    stage_ = std::make_shared<rt::Stage>(kStageWidth, kStageHeight, loop_);
    if (!o.frameLog.empty())
        frameLog_ = std::make_unique<FrameLog>(o.frameLog, backend_->compositor());
}

GameApp::~GameApp() {
    backend_->links().setLeaveCheck({});
    // Single instances made for this app go with it.
    promo::OrbiVanta::reset();
    loc::LocORBIVANTA::release();
    shell::PrivacyPolicy::release();
    shell::AdMobAsV3::resetCounts();
}

void GameApp::start() {
    // The preloader's seconds and idle frames rasterise what the next screens draw; what
    // the first frame shows is rasterised meanwhile, while the root scene's first frame
    // makes the long-lived components.
    startUp_.emplace();  // text laid out ahead waits for the first frame
    if (!library_->symbol("GameRoot"))
        throw std::runtime_error("the scene data has no root scene (symbol GameRoot)");
    if (rt::Renderer* r = backend_->frameRenderer())
        r->prepare(rt::reachableDrawings(*library_, "GameRoot"));
    // The art of what the components make (the picker, dialogs, the overlay) is read on a
    // thread of its own meanwhile.
    library_->loadAhead(library_->drawingsOutside("GameRoot"));
    const bool still = settings_.getBool("display.reduceMotion");
    stage_->feedback().setReduceMotion(still);
    auto clip = library_->instantiate("GameRoot");
    root_ = std::dynamic_pointer_cast<game::GameRoot>(clip);
    if (!root_) throw std::runtime_error("the scene data has no root scene (symbol GameRoot)");
    stage_->addChild(root_);
    if (settings_.getBool("parentalGate", false))
        gate_ = shell::ParentalGate::install(*platform_, *stage_);
    root_->init();
    ambience_ = std::make_unique<game::Ambience>(*root_, *stage_, still);
}

bool GameApp::frame() {
    const double now = backend_->nextFrame();
    if (frameLog_) frameLog_->frameBegins();
    rt::Renderer* renderer = backend_->frameRenderer();
    const rt::Renderer::Stats before = renderer ? renderer->stats() : rt::Renderer::Stats{};
    const rt::TextLayout::Busy busy;
    backend_->pumpInput(*stage_, app_);
    if (backend_->networkChanged()) network_.reported(now);
    network_.update(now);
    stage_->tick(now);
    if (ambience_) ambience_->frame();
    // The root scene's frame is where the flow is: the plan ahead goes on from there.
    if (renderer && root_) renderer->followFlow(root_->currentFrame());
    backend_->present(*stage_);
    startUp_.reset();
    if (frameLog_) {
        const rt::Renderer::Stats after = renderer ? renderer->stats() : rt::Renderer::Stats{};
        frameLog_->frameEnds(after.rasterised - before.rasterised,
                             static_cast<std::int64_t>(after.pixelsPainted - before.pixelsPainted));
    }
    return !app_.exitRequested();
}

int GameApp::run(double forMs) {
    while (frame())
        if (forMs > 0 && backend_->now() >= forMs) quit();
    return 0;
}

void GameApp::quit() {
    app_.exit();
}

rt::RecordingSound* GameApp::recordingSound() const {
    return headless_ ? &headless_->recordingSound() : nullptr;
}

}  // namespace app
