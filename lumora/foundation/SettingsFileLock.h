#pragma once
// Serialises the writers of one settings folder across processes and across the
// two settings documents of one process (Tarn's and Vantry's): an flock on a
// lock file in that folder, held for the lifetime of the object. Each object
// opens the file itself, so two objects of one process exclude each other too.
#include <string>

class CSettingsFileLock {
public:
    explicit CSettingsFileLock(const std::string& folder);
    ~CSettingsFileLock();
    CSettingsFileLock(const CSettingsFileLock&) = delete;
    CSettingsFileLock& operator=(const CSettingsFileLock&) = delete;

    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
