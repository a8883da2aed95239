// Remote fetches over libcurl, loaded on the first: http and https only, with the time, size and retry limits of ZuUri.
// Only the file gate calls this, after the limits in force allowed the URI.
#pragma once

#include "common/ZuUri.h"

#include <string>

namespace ZuCommonNS::http {

enum class Method
{
    Get,
    Head
};

// Fetches the resource into `body` and fills the reports of `info`; false, with the reason in `info`, on failure.
bool fetch(const ZuUri& uri, ZuUri::ContentInfo& info, std::string& body, Method method);

} // namespace ZuCommonNS::http
