// The maker of the program: its web host (shown on the login card of mode "web", used for the
// online-account sign-up and as `seller_by`) and its contact data on the about page.
//
// Settings of the build. VR_MAKER_URL, when set, replaces the address the sign-up goes to
// (a scheme and host, e.g. http://127.0.0.1:8080), for tests and staging servers.
#pragma once

#include <string>

namespace pembuat {

inline constexpr const char* kHost = "naraxelo.id";              // web host of the maker
inline constexpr const char* kHotline = "6281229003144";          // hotline, also the messaging number
inline constexpr const char* kEmail = "support@naraxelo.id";
inline constexpr const char* kInstagram = "naraxelo.retail";      // social-media handle, without "@"
inline constexpr const char* kWhatsappHost = "api.whatsapp.com";  // messaging service's send link host
inline constexpr const char* kInstagramHost = "www.instagram.com";

// "https://" + host, or VR_MAKER_URL.
std::string base_url();
// The sign-up endpoint.
std::string register_url();

}  // namespace pembuat
