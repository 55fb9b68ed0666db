#!/usr/bin/env python3
"""Hostile micro-clients for the loopback benchmark of MicroDepot; every mode ends by itself.

  idle  --port P --source ADDR --count N --seconds S
        opens N connections from ADDR that never send a byte, as fast as it can, and opens again
        every two seconds (a wave) those the server has closed.
  slow  --port P --sources ADDR,ADDR,... --count N --seconds S
        N connections spread over the addresses, each sending its request one byte per second.
  junk  --port P --source ADDR --connections N --seconds S
        N connections in a loop: connect, send a malformed request, read the answer, again.
  once  --port P --source ADDR --count N --seconds S
        opens N connections from ADDR one after the other, sends nothing and waits until the
        server has closed them all (or S seconds have passed).

Prints one line "RESULT key=value ..." at the end. Loopback addresses only.
"""
import argparse
import errno
import multiprocessing
import os
import resource
import selectors
import socket
import time

WAVE_SECONDS = 2.0
JUNK_REQUESTS = [
    b"GET /wclientdat/abc HTTP/1.1\r\nHost: x\r\n\r\n",  # wrong form: 403 and an error line
    b"GET http://x/wclientdat/abc/1.html HTTP/1.1\r\nHost: x\r\n\r\n",  # absolute form
    b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03junk\r\n\r\n",  # no HTTP at all
    b"GET /wclientdat/" + b"A" * 9000 + b" HTTP/1.1\r\n\r\n",  # request line past the limit
]


def loopback(address):
    if not address.startswith("127."):
        raise SystemExit("only loopback addresses are allowed: " + address)
    return address


def raise_descriptor_limit():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    return hard


def connect_nonblocking(port, source):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setblocking(False)
    s.bind((source, 0))
    try:
        s.connect(("127.0.0.1", port))
    except BlockingIOError:
        pass
    return s


def idle_worker(port, source, count, seconds, out):
    raise_descriptor_limit()
    sel = selectors.DefaultSelector()
    open_socks = set()
    opened = closed_by_server = failed = waves = 0
    first_wave_s = None
    deadline = time.monotonic() + seconds
    next_wave = time.monotonic()
    while time.monotonic() < deadline:
        if time.monotonic() >= next_wave:
            waves += 1
            start = time.monotonic()
            while len(open_socks) < count and time.monotonic() < deadline:
                try:
                    s = connect_nonblocking(port, source)
                except OSError:
                    failed += 1
                    break
                open_socks.add(s)
                sel.register(s, selectors.EVENT_READ)
                opened += 1
            if first_wave_s is None:
                first_wave_s = time.monotonic() - start
            next_wave = time.monotonic() + WAVE_SECONDS
        for key, _ in sel.select(timeout=0.2):
            s = key.fileobj
            try:
                data = s.recv(4096)
            except OSError:
                data = b""
            if not data:
                sel.unregister(s)
                s.close()
                open_socks.discard(s)
                closed_by_server += 1
    for s in open_socks:
        s.close()
    out.put((opened, closed_by_server, failed, waves, first_wave_s or 0.0))


def run_idle(args):
    workers = max(1, (args.count + 4499) // 4500)  # stay well inside one process's descriptors
    out = multiprocessing.Queue()
    procs = []
    for i in range(workers):
        share = args.count // workers + (1 if i < args.count % workers else 0)
        p = multiprocessing.Process(target=idle_worker,
                                    args=(args.port, loopback(args.source), share, args.seconds, out))
        p.start()
        procs.append(p)
    results = [out.get() for _ in procs]
    for p in procs:
        p.join()
    opened = sum(r[0] for r in results)
    closed = sum(r[1] for r in results)
    failed = sum(r[2] for r in results)
    waves = max(r[3] for r in results)
    first = max(r[4] for r in results)
    print(f"RESULT opened={opened} closed_by_server={closed} connect_failures={failed} waves={waves} "
          f"first_wave_s={first:.2f}", flush=True)


def run_slow(args):
    raise_descriptor_limit()
    sources = [loopback(a) for a in args.sources.split(",")]
    request = b"GET /wclientdat/abc/1.html HTTP/1.1\r\nHost: x\r\n\r\n"
    socks = {}
    cut = 0
    for i in range(args.count):
        try:
            socks[connect_nonblocking(args.port, sources[i % len(sources)])] = 0
        except OSError:
            break
    opened = len(socks)
    deadline = time.monotonic() + args.seconds
    while time.monotonic() < deadline and socks:
        for s in list(socks):
            sent = socks[s]
            try:
                s.send(request[sent % len(request):sent % len(request) + 1])
                socks[s] = sent + 1
            except (BlockingIOError, InterruptedError):
                pass
            except OSError:
                s.close()
                del socks[s]
                cut += 1
        time.sleep(1.0)
    for s in socks:
        s.close()
    print(f"RESULT opened={opened} cut_by_server={cut}", flush=True)


def junk_worker(port, source, seconds, out):
    sent = answered = 0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        request = JUNK_REQUESTS[sent % len(JUNK_REQUESTS)]
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=5, source_address=(source, 0)) as s:
                s.sendall(request)
                sent += 1
                if s.recv(4096):
                    answered += 1
        except OSError as e:
            if e.errno not in (errno.ECONNRESET, errno.EPIPE, None):
                time.sleep(0.01)
    out.put((sent, answered))


def run_junk(args):
    out = multiprocessing.Queue()
    procs = [multiprocessing.Process(target=junk_worker, args=(args.port, loopback(args.source), args.seconds, out))
             for _ in range(args.connections)]
    for p in procs:
        p.start()
    results = [out.get() for _ in procs]
    for p in procs:
        p.join()
    print(f"RESULT junk_requests={sum(r[0] for r in results)} answered={sum(r[1] for r in results)}", flush=True)


def run_once(args):
    raise_descriptor_limit()
    source = loopback(args.source)
    sel = selectors.DefaultSelector()
    opened = 0
    for _ in range(args.count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind((source, 0))
        s.connect(("127.0.0.1", args.port))
        sel.register(s, selectors.EVENT_READ)
        opened += 1
    left = opened
    deadline = time.monotonic() + args.seconds
    while left and time.monotonic() < deadline:
        for key, _ in sel.select(timeout=0.5):
            try:
                data = key.fileobj.recv(4096)
            except OSError:
                data = b""
            if not data:
                sel.unregister(key.fileobj)
                key.fileobj.close()
                left -= 1
    print(f"RESULT opened={opened} still_open={left}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["idle", "slow", "junk", "once"])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--source", default="127.0.0.2")
    parser.add_argument("--sources", default="127.0.1.1")
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--connections", type=int, default=8)
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    args.seconds = min(args.seconds, 600.0)
    {"idle": run_idle, "slow": run_slow, "junk": run_junk, "once": run_once}[args.mode](args)


if __name__ == "__main__":
    os.environ.setdefault("PYTHONUNBUFFERED", "1")
    main()
