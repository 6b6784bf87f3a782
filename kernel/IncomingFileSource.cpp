/*
 * Holds one process-wide source, created with its defaults on first use and replaced whole by
 * setSource().
 */
#include "IncomingFileSource.h"

namespace incomingFiles {

namespace {
Source &registered()
{
    static Source source;
    return source;
}
} // namespace

void setSource(Source source)
{
    registered() = std::move(source);
}

const Source &source()
{
    return registered();
}

} // namespace incomingFiles
