#include "platform/text_conventions.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

TextConventions HostTextConventions() {
  // A locale object of its own, so that the process's locale (which curses reads) stays.
  TextConventions conventions;
  locale_t host = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (host == static_cast<locale_t>(0)) return conventions;
  conventions.utf8 = std::strcmp(nl_langinfo_l(CODESET, host), "UTF-8") == 0;
  freelocale(host);
  return conventions;
}
