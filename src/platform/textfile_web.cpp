// The browser build's folder lock: its files are held by the backend (the
// page's storage, shared by its tabs), so there is nothing on a disk to hold.
#include "platform/textfile_system.h"

sys_lock sys_try_lock(const std::string&) { return sys_lock::held; }

void sys_unlock() {}
