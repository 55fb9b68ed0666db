#pragma once
// The micro-client HTTP service as the server window drives it.
#include "resource_server/server_controller.h"

namespace microdepot {

class TIPAddrFilter;

// The service of `config`: request key from its password, error logger in `logDir`, `filter`
// asked for every request (may be null). Window lines go to `log`.
std::unique_ptr<IMcService> MakeMcService(const TServerConfig& config, TMainLog& log, const TIPAddrFilter* filter,
                                          const std::filesystem::path& logDir);

} // namespace microdepot
