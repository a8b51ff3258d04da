// One function per reader: runs one input through the real reading code of
// the game and returns the fatal report that rejected it, or "" when the
// input was accepted. Anything else (a sanitizer report, a signal, a hang, a
// huge allocation) is a fault of the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string fuzzWorldFile(const uint8_t *data, size_t size);
std::string fuzzSaveGame(const uint8_t *data, size_t size);
std::string fuzzPng(const uint8_t *data, size_t size);
std::string fuzzJpeg(const uint8_t *data, size_t size);
std::string fuzzTga(const uint8_t *data, size_t size);
// The OBJ file, then objMtlMarker, then its MTL file "fuzz.mtl".
std::string fuzzObjMtl(const uint8_t *data, size_t size);
std::string fuzzWav(const uint8_t *data, size_t size);
// The input is "world.lua": its main chunk, lua_onInitGame, one world frame,
// lua_loop, then the unload with lua_onUninitGame.
std::string fuzzScript(const uint8_t *data, size_t size);

extern const char *const objMtlMarker;
