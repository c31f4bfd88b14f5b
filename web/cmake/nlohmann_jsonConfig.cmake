# The web build's stand-in for the host's nlohmann_json package. Emscripten's
# toolchain searches only its own sysroot, and pointing it at /usr/include
# would mix the host's C library headers into the build; so the header-only
# libraries the engine uses (nlohmann/json and stb) are copied from the host
# into the build folder and offered from there.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()
set(_vulmek_host_include ${CMAKE_BINARY_DIR}/host-include)
foreach(_lib nlohmann stb)
  if(NOT EXISTS /usr/include/${_lib})
    message(FATAL_ERROR "web build: /usr/include/${_lib} is missing (apt-get install nlohmann-json3-dev libstb-dev)")
  endif()
  file(COPY /usr/include/${_lib} DESTINATION ${_vulmek_host_include})
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_vulmek_host_include})
set(nlohmann_json_FOUND TRUE)
set(nlohmann_json_VERSION 3.11.2)
