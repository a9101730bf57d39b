#pragma once
#include "runtime/app/AppEvents.h"
#include "runtime/app/DeviceInfo.h"
#include "runtime/app/ExtensionContext.h"
#include "runtime/app/LinkOpener.h"
#include "runtime/app/Settings.h"
#include "runtime/time/Loop.h"

namespace rt {

class Library;
class SoundSystem;
class StoragePaths;
class PrintService;
class PhotoAlbum;

// Everything the platform offers the game, reached from the stage.
struct Platform {
    Loop& loop;
    Library& library;
    SoundSystem& sound;
    AppEvents& app;
    LinkOpener& links;
    StoragePaths& paths;
    Settings& settings;
    ExtensionRegistry& extensions;
    DeviceInfo device;
    PrintService* printing = nullptr;  // null: no printing service
    PhotoAlbum* photoAlbum = nullptr;
};

}  // namespace rt
