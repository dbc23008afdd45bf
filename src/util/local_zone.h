// The process's own time zone, read as the C library reads it.
#pragma once

namespace date {
class time_zone;
}

namespace util {

// The zone `TZ` names (a leading ':' and the zone folder's path allowed),
// UTC (null) when it is set but empty, the system's zone when it is unset;
// null too when that zone can't be read or the database doesn't know the name.
const date::time_zone* local_time_zone();

}  // namespace util
