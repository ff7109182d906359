# How long end-to-end tests wait. A wait ends as soon as what it waits for happens; its
# limit only decides when a failure is called. On a busy machine (both cores taken by
# other work) a program may need many seconds to start or to answer, so no wait gives up
# before SYNTH_WAIT_MIN seconds (default 60), whatever limit the test names.
#   patience SECONDS    the limit to use instead of SECONDS
patience() {
    local asked=${1:-0} least=${SYNTH_WAIT_MIN:-60}
    echo $((asked > least ? asked : least))
}
