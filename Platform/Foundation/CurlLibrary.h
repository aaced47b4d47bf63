#pragma once
// libcurl (and the two dozen libraries it brings: TLS, Kerberos, LDAP, SSH,
// IDN, ...) is loaded on the first call into it, not when the program
// starts, so a run that makes no request never maps it and an app that does
// can load it on another thread while it opens its storage. The program
// does not link it; code that calls libcurl includes this header instead of
// <curl/curl.h>, and every libcurl function called goes through a pointer
// looked up in the loaded library on its first call.
//
// A libcurl function the code starts calling needs its line below: without
// it, linking fails with an undefined reference to it.
#include <curl/curl.h>

#include "LazyLibrary.h"

namespace CurlLibrary {

// libcurl of the ABI the code is built against.
LazyLibrary& shared();

// Starts loading the library on a worker of the global queue, once. The
// first call into libcurl waits for the load, wherever it is made.
void loadInBackground();

}  // namespace CurlLibrary

#define QUAVEL_CURL_FUNCTION(name) QUAVEL_LAZY_FUNCTION(CurlLibrary::shared(), name)

// <curl/curl.h> wraps these two in macros that check the argument count.
#undef curl_easy_setopt
#undef curl_easy_getinfo

#define curl_easy_cleanup QUAVEL_CURL_FUNCTION(curl_easy_cleanup)
#define curl_easy_getinfo QUAVEL_CURL_FUNCTION(curl_easy_getinfo)
#define curl_easy_init QUAVEL_CURL_FUNCTION(curl_easy_init)
#define curl_easy_perform QUAVEL_CURL_FUNCTION(curl_easy_perform)
#define curl_easy_setopt QUAVEL_CURL_FUNCTION(curl_easy_setopt)
#define curl_easy_strerror QUAVEL_CURL_FUNCTION(curl_easy_strerror)
#define curl_global_init QUAVEL_CURL_FUNCTION(curl_global_init)
#define curl_multi_add_handle QUAVEL_CURL_FUNCTION(curl_multi_add_handle)
#define curl_multi_cleanup QUAVEL_CURL_FUNCTION(curl_multi_cleanup)
#define curl_multi_info_read QUAVEL_CURL_FUNCTION(curl_multi_info_read)
#define curl_multi_init QUAVEL_CURL_FUNCTION(curl_multi_init)
#define curl_multi_perform QUAVEL_CURL_FUNCTION(curl_multi_perform)
#define curl_multi_poll QUAVEL_CURL_FUNCTION(curl_multi_poll)
#define curl_multi_remove_handle QUAVEL_CURL_FUNCTION(curl_multi_remove_handle)
#define curl_multi_timeout QUAVEL_CURL_FUNCTION(curl_multi_timeout)
#define curl_multi_wakeup QUAVEL_CURL_FUNCTION(curl_multi_wakeup)
#define curl_slist_append QUAVEL_CURL_FUNCTION(curl_slist_append)
#define curl_slist_free_all QUAVEL_CURL_FUNCTION(curl_slist_free_all)
