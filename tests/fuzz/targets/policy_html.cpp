// The privacy policy page as the service or its cache delivers it.
#include "FuzzSupport.h"
#include "shell/PolicyHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto styled = shell::htmlToStyledText(fuzz::text(data, size), 0x2255CCu);
    std::size_t links = 0;
    for (const auto& s : styled.spans) {
        FUZZ_CHECK(s.start < s.end && s.end <= styled.text.size());
        if (s.color) ++links;
    }
    FUZZ_CHECK(links == styled.links.size());
    return 0;
}
