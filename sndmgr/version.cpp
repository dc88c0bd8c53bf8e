// The module's version record, the counterpart of a version resource: a
// section of the file that tools read without loading the module, e.g.
//   readelf -p .version_info libOrvSndMgr.so
// Entries are NUL-terminated "Name=value" texts.

namespace {

[[gnu::used, gnu::section(".version_info")]] const char kVersionInfo[] = "FileVersion=1.01\0"
                                                                         "ProductVersion=1.01\0"
                                                                         "Language=040C\0"
                                                                         "InternalName=OrvSndMgr\0"
                                                                         "OriginalFilename=libOrvSndMgr.so";

} // namespace
