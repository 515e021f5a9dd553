# spdlog and fmt in their header-only forms: Debian ships them compiled for the host only, and the
# headers alone (copied into the prefix by scripts/build-web.sh) give the same logger.
find_path(SPDLOG_INCLUDE_DIR spdlog/spdlog.h)
find_path(FMT_INCLUDE_DIR fmt/format.h)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(spdlog DEFAULT_MSG SPDLOG_INCLUDE_DIR FMT_INCLUDE_DIR)
if(spdlog_FOUND AND NOT TARGET spdlog::spdlog)
    add_library(spdlog::spdlog INTERFACE IMPORTED)
    set_target_properties(spdlog::spdlog PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${SPDLOG_INCLUDE_DIR};${FMT_INCLUDE_DIR}"
        INTERFACE_COMPILE_DEFINITIONS "SPDLOG_HEADER_ONLY;SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")
endif()
