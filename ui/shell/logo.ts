// The product mark, carried as a data address: the page's policy admits data images, and
// the sidebar then needs no extra request.

const LOGO_SVG = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024">
<defs>
<linearGradient id="bg" x1="0" y1="0" x2="1" y2="1">
<stop offset="0" stop-color="#1e40af"/><stop offset="1" stop-color="#172554"/>
</linearGradient>
<linearGradient id="line" x1="200" y1="760" x2="720" y2="340" gradientUnits="userSpaceOnUse">
<stop offset="0" stop-color="#22d3ee"/><stop offset="0.55" stop-color="#818cf8"/><stop offset="1" stop-color="#c4b5fd"/>
</linearGradient>
<filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="10"/></filter>
<filter id="halo" x="-100%" y="-100%" width="300%" height="300%"><feGaussianBlur stdDeviation="18"/></filter>
</defs>
<rect width="1024" height="1024" rx="224" fill="url(#bg)"/>
<path d="M 200 760 Q 380 760 470 560 T 720 340" fill="none" stroke="url(#line)" stroke-width="84" stroke-linecap="round" opacity="0.35" filter="url(#soft)"/>
<path d="M 200 760 Q 380 760 470 560 T 720 340" fill="none" stroke="url(#line)" stroke-width="58" stroke-linecap="round"/>
<circle cx="720" cy="340" r="130" fill="none" stroke="#c4b5fd" stroke-width="18" opacity="0.95"/>
<circle cx="720" cy="340" r="54" fill="#fff" opacity="0.55" filter="url(#halo)"/>
<circle cx="720" cy="340" r="26" fill="#fff"/>
</svg>`;

export const LOGO_DATA_URL = `data:image/svg+xml,${encodeURIComponent(LOGO_SVG)}`;
