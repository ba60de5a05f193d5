#pragma once

namespace ear {

// Checks the launcher's own place (shell/place.h) from its Unicode path; when it is refused,
// shows the one box that says why and returns false. Reads, writes and opens nothing else.
bool PlaceAllowed();

}  // namespace ear
