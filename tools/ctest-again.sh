# Sourced by the scripts that run tests under Wine. ctest_again ARGS... runs ctest ARGS... with a second start for a
# test whose first start fails, and names the tests that needed one, so that a flaky test leaves a trace. A test
# that fails twice fails the run.
ctest_again() {
    local log status=0
    log=$(mktemp)
    ctest "$@" --repeat until-pass:2 </dev/null | tee "$log" || status=$?
    local again
    again=$(sed -n 's/^[0-9]*\/[0-9]* *Test *#[0-9]*: \([^ ]*\) .*\*\*\*.*/\1/p' "$log")
    rm -f "$log"
    if [ -n "$again" ]; then
        echo "Started a second time, as their first start failed:"
        printf '  %s\n' $again
    else
        echo "No test needed a second start."
    fi
    return "$status"
}
