#include "platform/text_conventions.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

TextConventions HostTextConventions() {
  // setlocale and back, not newlocale: in a static program nl_langinfo_l of a newlocale
  // object names ANSI_X3.4-1968 whatever the environment says.
  TextConventions conventions;
  const char* current = setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (setlocale(LC_CTYPE, "") != nullptr) {
    conventions.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  }
  setlocale(LC_CTYPE, previous.c_str());
  return conventions;
}
