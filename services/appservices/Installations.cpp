/*
 * Answers with an id that stays the same between runs, because it is read from a file and made
 * only when that file holds no usable one. The work runs as tasks on the worker, so of two
 * requests in a row the second finds what the first wrote.
 */
#include "services/appservices/Installations.h"

#include <cctype>

#include "engine/store/DataFolder.h"
#include "services/appservices/AppServices.h"
#include "services/appservices/RandomId.h"

namespace services {
namespace {

bool IsWellFormed(const std::string& id) {
    if (id.size() != 22) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

bool Installations::Available() {
    AppServices* services = AppServices::Running();
    return services && services->config().installationsAvailable;
}

void Installations::GetIdAsync(std::function<void(std::string, std::string)> done) {
    AppServices* services = AppServices::Running();
    if (!services) {
        if (done) done("", "the app services are not started");
        return;
    }
    services->worker().Post([services, done = std::move(done)] {
        engine::DataFolder folder(services->dataDir());
        std::string id = folder.ReadText(kFileName).value_or("");
        // A missing file reads as "", which fails the length test, so it is replaced just as a
        // damaged id is.
        if (!IsWellFormed(id)) {
            id = RandomId(22);
            // An id that was not stored would differ next time, so the caller gets an error
            // instead.
            if (!folder.WriteText(kFileName, id)) {
                if (done) done("", "the installation id could not be stored");
                return;
            }
        }
        if (done) done(id, "");
    });
}

}  // namespace services
