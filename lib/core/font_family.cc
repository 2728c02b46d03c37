/*
 * Lists the fonts matching the family in fontconfig's current configuration and answers whether
 * one came back; the pattern, object set and list are freed here.
 */
#include "core/font_family.h"

#include <fontconfig/fontconfig.h>

bool fontFamilyAvailable(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* found = FcFontList(nullptr, pattern, objects);
  const bool any = found && found->nfont > 0;
  if (found) FcFontSetDestroy(found);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return any;
}
