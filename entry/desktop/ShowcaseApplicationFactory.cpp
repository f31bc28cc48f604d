/*
 * Callers get the showcase only as a qe::Application they own.
 */
#include "ApplicationFactory.h"
#include "showcase/ShowcaseApplication.h"

std::unique_ptr<qe::Application> makeShowcaseApplication() {
    return std::make_unique<qe::ShowcaseApplication>();
}
