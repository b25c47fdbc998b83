// The host name of a URL, split the way the system's InternetCrackUrlW splits it: flags 0,
// the text taken as zero-terminated, and component buffers of 32 characters for the scheme,
// 256 for the host name, 128 for the user name, 128 for the password, 2048 for the path and
// 2084 for the extra information. A component that does not fit its buffer fails the call.
#pragma once

#include <string>

namespace pellorin {

// False when the text is rejected; otherwise true with *hostName set to the host name
// component, which is empty for URLs without one ("mailto:a@b", "http:///path").
bool SplitUrlHostName(const std::u16string& url, std::u16string* hostName);

}  // namespace pellorin
