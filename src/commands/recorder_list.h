// recorders_list, recorder_probe and recorder_add: the recorder list as the
// page sees it, a look at a typed address, and saving a recorder pinned to
// the certificate the user confirmed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/args.h"
#include "commands/access.h"
#include "store/list_file.h"
#include "util/result.h"
#include "commands/scope.h"

namespace commands {

struct RecorderView {
    std::string id;
    std::string name;
    std::string kind;  // "local" or "remote"
    std::string address;
    std::uint16_t port = 0;
    std::optional<std::string> recorder_id;
    std::optional<std::string> fingerprint;
    bool signed_in = false;

    static constexpr std::string_view json_name = "RecorderView";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("id", s.id);
        v("name", s.name);
        v("kind", s.kind);
        v("address", s.address);
        v("port", s.port);
        v("recorder_id", s.recorder_id);
        v("fingerprint", s.fingerprint);
        v("signed_in", s.signed_in);
    }
    bool operator==(const RecorderView&) const = default;
};

// The probe's answer as the page reads it.
struct ProbeView {
    std::string address;
    std::uint16_t port = 0;
    std::string recorder_id;
    std::string version;
    bool setup_required = false;
    std::string fingerprint;

    static constexpr std::string_view json_name = "ProbeView";
    template <class Self, class V> static void json_fields(Self& s, V& v) {
        v("address", s.address);
        v("port", s.port);
        v("recorder_id", s.recorder_id);
        v("version", s.version);
        v("setup_required", s.setup_required);
        v("fingerprint", s.fingerprint);
    }
};

RecorderView remote_view(const store::Saved& entry, bool signed_in);

// The rules, over the access the tests can build themselves.
util::Result<std::vector<RecorderView>> list_recorders(RecorderAccess& access);
util::Result<ProbeView> probe_address(const ProbeArgs& args);
util::Result<RecorderView> add_recorder(RecorderAccess& access, const AddArgs& args);

// The command bodies.
util::Result<std::vector<RecorderView>> recorders_list(CommandScope& scope);
util::Result<ProbeView> recorder_probe(CommandScope& scope, const ProbeArgs& args);
util::Result<RecorderView> recorder_add(CommandScope& scope, const AddArgs& args);

}  // namespace commands
