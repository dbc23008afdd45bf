/*
 * A plain record of version, system and architecture whose json_fields also accepts a const
 * record, as the diagnostics code passes one to json::to_value.
 */
#pragma once

#include <string>
#include <string_view>

#include "application/app.h"

namespace commands {

struct ManagerInfo {
    std::string version;
    std::string os;
    std::string arch;
    static constexpr std::string_view json_name = "ManagerInfo";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("version", s.version);
        v("os", s.os);
        v("arch", s.arch);
    }
};

ManagerInfo manager_info(const application::App& app);

}  // namespace commands
