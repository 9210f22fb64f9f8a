#include "platform/browser/browser_page.h"

#include <emscripten.h>

#include <string>

namespace {

// The page's script keeps its terminal in Module.term and the document's bytes in
// Module.documentImage; what is typed goes into the pipe at once, and ends a wait.
// (The bodies are JavaScript: clang-format would take them for C++.)
// clang-format off
EM_JS(void, page_write, (const char* bytes, int size), {
  Module.term.write(HEAPU8.slice(bytes, bytes + size));
});

EM_JS(int, page_rows, (), { return Module.term.rows; });

EM_JS(void, page_send_keys_to, (int fd), {
  const stream = FS.getStream(fd);
  const encoder = new TextEncoder();
  Module.term.onData(function(data) {
    const bytes = encoder.encode(data);
    FS.write(stream, bytes, 0, bytes.length);
    if (Module.wakeViewer) Module.wakeViewer();
  });
  Module.onPageResize = function() {
    Module.pageResized = true;
    if (Module.wakeViewer) Module.wakeViewer();
  };
});

// Module.waitingForKey tells the page (and its tests) that the viewer has drawn what the
// keys so far bring and waits for the next.
EM_ASYNC_JS(void, page_wait, (int timeout_ms), {
  await new Promise(function(resolve) {
    const timer = timeout_ms >= 0 ? setTimeout(wake, timeout_ms) : null;
    function wake() {
      if (timer !== null) clearTimeout(timer);
      Module.wakeViewer = null;
      Module.waitingForKey = false;
      resolve();
    }
    Module.wakeViewer = wake;
    Module.waitingForKey = timeout_ms < 0;
  });
});

EM_JS(int, page_take_resized, (), {
  const resized = Module.pageResized === true;
  Module.pageResized = false;
  return resized;
});

// Of what the page carries: 0 the document, 1 the help text.
EM_JS(int, page_carried_size, (int which), {
  const bytes = which === 0 ? Module.documentImage : Module.helpText;
  return bytes ? bytes.length : 0;
});

EM_JS(void, page_carried_copy, (int which, uint8_t* to), {
  HEAPU8.set(which === 0 ? Module.documentImage : Module.helpText, to);
});

EM_JS(void, page_offer_download, (const char* name, int name_size, const char* bytes, int size), {
  const file = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: "text/plain"});
  const link = document.createElement("a");
  link.href = URL.createObjectURL(file);
  link.download = UTF8ToString(name, name_size);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
});
// clang-format on

std::vector<uint8_t> Carried(int which) {
  std::vector<uint8_t> bytes(static_cast<size_t>(page_carried_size(which)));
  if (!bytes.empty()) page_carried_copy(which, bytes.data());
  return bytes;
}

}  // namespace

void PageWrite(std::string_view bytes) {
  if (!bytes.empty()) page_write(bytes.data(), static_cast<int>(bytes.size()));
}

int PageRows() { return page_rows(); }

void PageSendKeysTo(int fd) { page_send_keys_to(fd); }

void PageWait(int timeout_ms) { page_wait(timeout_ms); }

bool PageResized() { return page_take_resized() != 0; }

std::vector<uint8_t> PageDocument() { return Carried(0); }

std::vector<uint8_t> PageHelpText() { return Carried(1); }

void PageOfferDownload(std::string_view name, std::string_view bytes) {
  page_offer_download(name.data(), static_cast<int>(name.size()), bytes.data(),
                      static_cast<int>(bytes.size()));
}

uint64_t PageNowMs() { return static_cast<uint64_t>(emscripten_get_now()); }
