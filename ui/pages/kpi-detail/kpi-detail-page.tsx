// Placeholder until the KPI detail page is built: an empty page area that tests can recognise.
export function KpiDetailPage() {
  return <div data-testid="kpi-detail-page" />;
}
