import { invoke } from "../../bridge/invoke";
import type { HttpResponse } from "../source-calls";
import type { AuthHeader } from "./auth-header";
import { SERVICE_HOSTS } from "./service-hosts";
import type { RequestTemplate } from "./types";

// Sends one rendered connector request through the host's HTTP command.

declare global {
  interface Window {
    /** End-to-end tests only: a loopback base that stands in for every service host. */
    __zelvanorServiceBase?: string;
  }
}

/** Under WebDriver a journey may point the services at its loopback fake; never otherwise. */
export function serviceUrl(url: string): string {
  if (typeof window === "undefined" || window.__ZELVANOR_AUTOMATION__ !== true) return url;
  const base = window.__zelvanorServiceBase;
  if (typeof base !== "string" || !/^http:\/\/127\.0\.0\.1:\d+$/.test(base)) return url;
  const host = Object.values(SERVICE_HOSTS).find((h) => url.startsWith(`${h}/`));
  return host ? base + url.slice(host.length) : url;
}

export function requestHeaders(
  template: RequestTemplate,
  auth: AuthHeader | undefined,
): Record<string, string> {
  const headers: Record<string, string> = { ...template.headers };
  if (auth) headers[auth.name] = auth.value;
  headers.Accept = "application/json";
  if (template.method === "POST") headers["Content-Type"] = "application/json";
  return headers;
}

export function sendConnectorRequest(
  template: RequestTemplate,
  url: string,
  body: string | undefined,
  auth: AuthHeader | undefined,
): Promise<HttpResponse> {
  const req = {
    url: serviceUrl(url),
    method: template.method,
    headers: requestHeaders(template, auth),
    ...(body !== undefined ? { body } : {}),
  };
  return invoke<HttpResponse>("run_http_request", { req });
}
