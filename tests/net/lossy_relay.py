"""A UDP relay for tests: forwards between one client and a server on the
loopback address, holding each packet back 50 to 150 ms and dropping 5 % of
them. It runs in a thread of the test and stops with it."""
import heapq
import random
import socket
import threading
import time


class LossyRelay:
    def __init__(self, server_port, delay=(0.05, 0.15), loss=0.05, seed=7):
        self.server = ("127.0.0.1", server_port)
        self.delay, self.loss = delay, loss
        self.random = random.Random(seed)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.port = self.sock.getsockname()[1]
        self.upstream = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.upstream.bind(("127.0.0.1", 0))
        self.client = None
        self.queue = []  # (due, order, socket, data, address)
        self.order = 0
        self.dropped = self.passed = 0
        self.latest = 0.0  # the most a packet went out after it was due, in seconds
        self.stopping = False
        self.lock = threading.Lock()
        self.threads = [threading.Thread(target=self._receive, args=(s,), daemon=True)
                        for s in (self.sock, self.upstream)]
        self.threads.append(threading.Thread(target=self._send, daemon=True))
        for s in (self.sock, self.upstream):
            s.settimeout(0.05)
        for t in self.threads:
            t.start()

    def _receive(self, sock):
        while not self.stopping:
            try:
                data, address = sock.recvfrom(65536)
            except socket.timeout:
                continue
            with self.lock:
                if sock is self.sock:
                    self.client = address
                    out, to = self.upstream, self.server
                else:
                    if self.client is None:
                        continue
                    out, to = self.sock, self.client
                if self.random.random() < self.loss:
                    self.dropped += 1
                    continue
                self.passed += 1
                due = time.monotonic() + self.random.uniform(*self.delay)
                self.order += 1
                heapq.heappush(self.queue, (due, self.order, out, data, to))

    def _send(self):
        while not self.stopping:
            with self.lock:
                ready = []
                while self.queue and self.queue[0][0] <= time.monotonic():
                    ready.append(heapq.heappop(self.queue))
            for due, _, out, data, to in ready:
                out.sendto(data, to)
                self.latest = max(self.latest, time.monotonic() - due)
            time.sleep(0.002)

    def story(self):
        """What the relay did, for a failure's message: a relay starved of
        time holds packets back longer than it was asked to."""
        return (f"relay: passed {self.passed}, dropped {self.dropped}, "
                f"sent at most {self.latest * 1000:.0f} ms late")

    def stop(self):
        self.stopping = True
        for t in self.threads:
            t.join(timeout=2)
        self.sock.close()
        self.upstream.close()
