-- wrk script: cycles through the URL list in $URLS_FILE, each thread from its own place,
-- and prints one machine-readable line with the figures of the run.
local threadCount = 0

function setup(thread)
  thread:set("id", threadCount)
  threadCount = threadCount + 1
end

-- The requests are formatted once, so that the load generator spends its time on the wire.
local formatted = {}
local count = 0
local position = 0

function init(args)
  for line in io.lines(os.getenv("URLS_FILE")) do
    if #line > 0 then
      count = count + 1
      formatted[count] = wrk.format("GET", line)
    end
  end
  position = ((id or 0) * 7919) % count
end

function request()
  position = position % count + 1
  return formatted[position]
end

function done(summary, latency, requests)
  local e = summary.errors
  -- Answers of 400 and above are counted apart: the small mix asks for refusals on purpose.
  io.write(string.format("RESULT requests=%d duration_us=%d bytes=%d p99_us=%d errors=%d status4xx=%d\n",
    summary.requests, summary.duration, summary.bytes, latency:percentile(99),
    e.connect + e.read + e.write + e.timeout, e.status))
end
