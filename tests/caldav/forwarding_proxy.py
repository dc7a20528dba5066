"""An HTTP proxy of the test's own between Kiv and Radicale: it forwards every exchange
and lets a test act just before a chosen request reaches the server (another device
writing between Kiv's listing and its write) or hold a request for a while."""

import http.client
import http.server
import threading

from radicale_server import free_port


class ForwardingProxy:
    def __init__(self, target_port):
        self.target_port = target_port
        self.port = free_port()
        self.before = None  # (method, callback): called once, before the first such request
        self.hold = None    # (method, seconds, callback): callback runs while the request waits
        self.methods = []
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def forward(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0) or 0))
                proxy.methods.append(self.command)
                if proxy.before and proxy.before[0] == self.command:
                    callback = proxy.before[1]
                    proxy.before = None
                    callback(self.path)
                if proxy.hold and proxy.hold[0] == self.command:
                    _, seconds, callback = proxy.hold
                    proxy.hold = None
                    done = threading.Event()
                    threading.Thread(target=lambda: (callback(), done.set())).start()
                    done.wait(seconds)
                connection = http.client.HTTPConnection("127.0.0.1", proxy.target_port, timeout=60)
                headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
                connection.request(self.command, self.path, body=body, headers=headers)
                answer = connection.getresponse()
                data = answer.read()
                self.send_response(answer.status, answer.reason)
                for k, v in answer.getheaders():
                    if k.lower() not in ("transfer-encoding", "connection", "content-length"):
                        self.send_header(k, v)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)
                connection.close()

            do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = forward

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    @property
    def root(self):
        return f"http://127.0.0.1:{self.port}/"

    def close(self):
        self.server.shutdown()
        self.server.server_close()
