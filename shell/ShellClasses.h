#pragma once

namespace rt {
class Library;
}

namespace shell {

// Binds the loading screens and the rating dialog to their editor content.
void registerShellClasses(rt::Library& library);

}  // namespace shell
