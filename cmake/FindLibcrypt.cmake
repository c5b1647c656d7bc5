# libcrypt (libxcrypt on Debian): <crypt.h> and crypt_rn, as the imported target Libcrypt::crypt.
find_path(Libcrypt_INCLUDE_DIR crypt.h)
find_library(Libcrypt_LIBRARY crypt)
mark_as_advanced(Libcrypt_INCLUDE_DIR Libcrypt_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Libcrypt REQUIRED_VARS Libcrypt_LIBRARY Libcrypt_INCLUDE_DIR)

if(Libcrypt_FOUND AND NOT TARGET Libcrypt::crypt)
  add_library(Libcrypt::crypt UNKNOWN IMPORTED)
  set_target_properties(Libcrypt::crypt PROPERTIES
    IMPORTED_LOCATION "${Libcrypt_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Libcrypt_INCLUDE_DIR}")
endif()
