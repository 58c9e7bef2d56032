/*
 * Wraps the page's JavaScript object in plain C++ functions. Each wrapper passes its strings as C
 * pointers to an EM_JS function, which decodes them with UTF8ToString before calling QuilloraPage;
 * yes or no answers come back as 1 or 0.
 */
#include "web/page.h"

#include <emscripten.h>

#include <cstdlib>

// The page's side of each call: web/shell.html defines the QuilloraPage object they use.

// clang-format off
EM_JS(char*, js_page_setting, (const char* name), {
    const value = QuilloraPage.setting(UTF8ToString(name));
    return value === null ? 0 : allocateUTF8(value);
});
EM_JS(int, js_storage_allowed, (), { return QuilloraPage.storageAllowed ? 1 : 0; });
EM_JS(void, js_save_storage, (), { QuilloraPage.saveStorage(); });
EM_JS(void, js_ask_grown_up, (const char* question), { QuilloraPage.askGrownUp(UTF8ToString(question)); });
EM_JS(int, js_open_link, (const char* url), { return QuilloraPage.openLink(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, js_first_frame, (), { QuilloraPage.firstFrame(); });
// clang-format on

namespace web {

std::string pageSetting(const std::string& name) {
    // allocateUTF8 puts the text on the C heap, so this side owns it and frees it after copying. A
    // null from the page becomes an empty string, the same as a setting given as empty.
    char* value = js_page_setting(name.c_str());
    if (!value) return {};
    std::string text(value);
    std::free(value);
    return text;
}

bool pageStorageAllowed() {
    return js_storage_allowed() != 0;
}

void pageSaveStorage() {
    js_save_storage();
}

void pageAskGrownUp(const std::string& question) {
    js_ask_grown_up(question.c_str());
}

bool pageOpenLink(const std::string& url) {
    return js_open_link(url.c_str()) != 0;
}

void pageFirstFrame() {
    js_first_frame();
}

}  // namespace web
