/*
 * Turns an HTML page into plain text plus the spans and link addresses that style it. libxml2
 * builds the tree, and a writer walks it depth first, appending to one string and noting byte
 * offsets around the children of bold and link elements. Whitespace state carries across nodes, so
 * spaces collapse over tag borders as well. When trailing spaces or breaks are trimmed, the spans
 * are shortened with the text. A writer serves one page, since taking the result empties it.
 */
#include "shell/PolicyHtml.h"

#include <libxml/HTMLparser.h>

#include <cstring>
#include <memory>

namespace shell {
namespace {

bool is(const xmlNode* n, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0) return true;
    return false;
}

class Writer {
  public:
    explicit Writer(std::uint32_t linkColor) : linkColor_(linkColor) {}

    void walk(const xmlNode* n) {
        // Goes along the siblings while element() descends, so recursion is as deep as the
        // nesting. Comments and other node types add nothing.
        for (; n; n = n->next) {
            if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
                words(reinterpret_cast<const char*>(n->content));
            } else if (n->type == XML_ELEMENT_NODE) {
                element(n);
            }
        }
    }
    StyledText take() {
        int breaks = 0;
        while (endsWithBreaks(breaks + 1)) ++breaks;
        // A break is 3 bytes in UTF-8, so "Hi" followed by two breaks is cut from 8 bytes to 2.
        cut(out_.text.size() - static_cast<std::size_t>(breaks) * std::strlen(kLineBreak));
        return std::move(out_);
    }

  private:
    void element(const xmlNode* n) {
        // Nothing of these reaches the text: no code runs and nothing is fetched.
        if (is(n, {"script", "style", "head", "title", "img", "iframe", "object", "embed",
                   "noscript", "svg", "template"}))
            return;
        if (is(n, {"br"})) {
            out_.text += kLineBreak;
            // Counts as a space already written, so whitespace after the break is dropped.
            space_ = true;
            return;
        }
        const bool block =
            is(n, {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "table", "tr",
                   "section", "article", "header", "footer", "blockquote", "pre", "hr"});
        const bool item = is(n, {"li"});
        const bool link = is(n, {"a"});
        const bool bold = link || is(n, {"b", "strong", "h1", "h2", "h3", "h4", "h5", "h6", "th"});
        // Blocks ask for two breaks, which leaves an empty line, and list items for one.
        if (block || item) paragraph(block ? 2 : 1);
        if (item) out_.text += "\u2022 ";
        // Taken after the breaks and the bullet, so neither falls inside the span.
        const std::size_t start = out_.text.size();
        walk(n->children);
        // An element that added no text gets no span. A link around a lone image thus leaves no
        // address either, which keeps links and coloured spans paired.
        if (bold && out_.text.size() > start) {
            rt::TextSpan s{.start = start, .end = out_.text.size(), .bold = true};
            if (link) {
                s.color = linkColor_;
                xmlChar* href = xmlGetProp(n, reinterpret_cast<const xmlChar*>("href"));
                // A link without href stores an empty address to hold its place in the list.
                // xmlGetProp returns a copy that must be freed here.
                out_.links.emplace_back(href ? reinterpret_cast<const char*>(href) : "");
                xmlFree(href);
            }
            out_.spans.push_back(s);
        }
        if (block || item) paragraph(block ? 2 : 1);
    }

    // Ends the current line and leaves up to `lines` line breaks before what follows.
    void paragraph(int lines) {
        // No breaks go before the first text, so the page does not open with empty lines.
        if (out_.text.empty()) return;
        cut(out_.text.find_last_not_of(' ') + 1);
        const std::string_view br = kLineBreak;
        int have = 0;
        while (endsWithBreaks(have + 1)) ++have;
        // Adds just what is missing: after a paragraph that left two breaks, a following block or
        // item adds none.
        for (; have < lines; ++have) out_.text += br;
        space_ = true;
    }
    bool endsWithBreaks(int n) const {
        const std::string_view br = kLineBreak, text = out_.text;
        const std::size_t size = br.size() * static_cast<std::size_t>(n);
        // Compares only the n-th break from the end; callers count up from 1, so the nearer ones
        // are already known to match.
        return text.size() >= size && text.substr(text.size() - size, br.size()) == br;
    }

    // Shortens the text to `size` bytes. Spans taken before reach no further; one left
    // empty goes, with its link. Span ends never decrease in the list, so only its tail
    // can reach past the cut.
    void cut(std::size_t size) {
        out_.text.resize(size);
        // Starts past the last address and steps back at each coloured span, so it indexes that
        // span's own link. Cutting to 5 bytes turns a span 2 to 6 into 2 to 5, and removes a span
        // 5 to 6.
        std::size_t link = out_.links.size();
        for (std::size_t i = out_.spans.size(); i-- > 0 && out_.spans[i].end > size;) {
            rt::TextSpan& s = out_.spans[i];
            if (s.color) --link;
            s.end = size;
            if (s.start < s.end) continue;
            if (s.color) out_.links.erase(out_.links.begin() + static_cast<std::ptrdiff_t>(link));
            out_.spans.erase(out_.spans.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // HTML whitespace collapses to one space.
    void words(const char* s) {
        for (; s && *s; ++s) {
            const char c = *s;
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
                // The flag outlives the call, so "a " followed by a bold " b" yields one space
                // between the letters.
                if (!space_) out_.text += ' ';
                space_ = true;
            } else {
                out_.text += c;
                space_ = false;
            }
        }
    }

    std::uint32_t linkColor_;
    StyledText out_;
    bool space_ = true;
};

}  // namespace

StyledText htmlToStyledText(std::string_view html, std::uint32_t linkColor) {
    // NONET: the parser never loads anything; RECOVER: real pages are not always well formed.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_NOBLANKS;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options),
        &xmlFreeDoc);
    Writer w(linkColor);
    if (doc) w.walk(xmlDocGetRootElement(doc.get()));
    return w.take();
}

}  // namespace shell
