#pragma once

// ZU_EXPORT marks the module's one exported function. ZU_SHARED_TYPE marks the
// types whose identity must be the same in the host and in the module: the
// exception the host throws and the module catches, and the host interfaces the
// module reaches by a dynamic cast. Everything else stays hidden.
#if defined(_WIN32)
#define ZU_EXPORT __declspec(dllexport)
#define ZU_SHARED_TYPE
#else
#define ZU_EXPORT __attribute__((visibility("default")))
#define ZU_SHARED_TYPE __attribute__((visibility("default")))
#endif
