# Ableton Link and asio are compiled only in rack/link (and by the Link peer of the tests):
# every other file reaches Link through headers that only declare its types. The compiler's
# own record of what each object file read (ninja's dependency log) is the proof, so an
# include added anywhere else fails here, however indirect it is.
set -eu
cd "$SYNTH_BUILD"

readers=$(ninja -t deps | awk '
    /^[^ ].*: #deps/ { object = $1; sub(/:$/, "", object) }
    /\/(ableton|asio)\// { print object }' | sort -u)

if ! grep -q '^rack/link/' <<<"$readers"; then
    echo "no object file of rack/link read Link: the dependency log holds nothing to judge"
    exit 1
fi
outside=$(grep -v -e '^rack/link/' -e '^tests/link/' <<<"$readers" || true)
if [ -n "$outside" ]; then
    echo "compiled with Link or asio outside rack/link:"
    echo "$outside"
    exit 1
fi
echo "Link and asio are read by: $(tr '\n' ' ' <<<"$readers")"
