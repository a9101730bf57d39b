#pragma once

namespace rt {
class Library;
}

namespace shell {

// Binds the loading screens, the rating dialog and the leave dialog to their editor content.
void registerShellClasses(rt::Library& library);

}  // namespace shell
